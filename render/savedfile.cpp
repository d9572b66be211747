// A file is made in memory first and written once: a generator's own device (QSvgGenerator,
// QPdfWriter) reports no failed write of its, so no error of the disk can reach a commit.
#include "render/savedfile.h"

#include "runtime/exceptions.h"
#include "runtime/filetarget.h"

#include <QBuffer>

void saveFile(const QString &path, const std::function<bool(QIODevice &)> &write)
{
    const std::string file = path.toStdString();
    if (!fileToReplace(file))
        throw Exception(file + " に書き込めません（" + whyNotReplaceable(file) + "）");
    QByteArray bytes;
    QBuffer memory(&bytes);
    memory.open(QIODevice::WriteOnly);
    if (!write(memory))
        throw Exception(file + " に書き込めません（書き出しが途中で止まりました）");
    memory.close();
    if (std::optional<std::string> failure = writeWholeFile(file, std::string_view(bytes.constData(), bytes.size())))
        throw Exception(*failure);
}
