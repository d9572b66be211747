// Safe file writing with QSaveFile.
#include "render/savedfile.h"

#include "runtime/exceptions.h"
#include "runtime/filetarget.h"

#include <QSaveFile>

// Resolves the path to its real target, lets the callback fill a QSaveFile and commits last, so
// the existing file stays untouched until then. Each failure leaves through the throwing lambda,
// and a QSaveFile destroyed without a commit discards its temporary file.
void saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const std::optional<std::string> target = fileToReplace(path.toStdString());
    const auto fail = [&path](const std::string &reason) {
        throw Exception(path.toStdString() + " に書き込めません（" + reason + "）");
    };
    if (!target)
        fail(whyNotReplaceable(path.toStdString()));
    QSaveFile file(QString::fromStdString(*target));
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString().toStdString());
    if (!write(file)) {
        // The callback may return false with no device error; the fixed text is then the reason.
        const std::string reason = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                                        : std::string("書き出しが途中で止まりました");
        file.cancelWriting();
        fail(reason);
    }
    if (!file.commit())
        fail(file.errorString().toStdString());
}
