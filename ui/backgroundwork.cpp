// Work on a thread of its own.
#include "ui/backgroundwork.h"

#include "runtime/exceptions.h"

#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// What the two threads share: the progress one way, the stop the other.
struct Shared
{
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{1};
    std::atomic<bool> stop{false};
    bool cancelled = false;             // written by the work's thread before it finishes
    std::optional<std::string> failure; // likewise
};

// Owned by the window: a window that closes, or a program that ends, stops the work and waits
// for it, so that no drawing outlives what it draws with.
class Job : public QObject
{
public:
    Job(QObject *owner, std::shared_ptr<Shared> shared, QThread *thread)
        : QObject(owner),
          shared_(std::move(shared)),
          thread_(thread)
    {}
    ~Job() override
    {
        shared_->stop = true;
        thread_->wait();
        delete thread_;
    }

private:
    std::shared_ptr<Shared> shared_;
    QThread *thread_;
};

} // namespace

void runWithProgress(QWidget *parent, const QString &label, std::function<void(const DrawingProgress &)> work,
                     std::function<void(const std::optional<std::string> &failure)> done)
{
    auto shared = std::make_shared<Shared>();
    auto *dialog = new QProgressDialog(label, QStringLiteral("Отмена"), 0, 1000, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    dialog->setValue(0);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [shared, dialog] {
        shared->stop = true;
        dialog->setLabelText(QStringLiteral("止めています…"));
    });

    QThread *thread = QThread::create([shared, work = std::move(work)] {
        try {
            work([shared](std::size_t at, std::size_t of) {
                shared->done = at;
                shared->total = std::max<std::size_t>(of, 1);
                return !shared->stop;
            });
        } catch (const TemplateCancelled &) {
            shared->cancelled = true;
        } catch (const Exception &error) {
            shared->failure = error.message();
        }
    });
    auto *job = new Job(parent, shared, thread);
    auto *timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog,
                     [shared, dialog] { dialog->setValue(int(1000 * shared->done / shared->total)); });
    timer->start(50);
    const QPointer<QProgressDialog> shown(dialog);
    QObject::connect(thread, &QThread::finished, job, [shared, job, shown, done = std::move(done)] {
        if (shown)
            shown->close();
        if (!shared->cancelled)
            done(shared->failure);
        job->deleteLater();
    });
    dialog->show();
    thread->start();
}
