/*
 * Runs a modal dialog that feeds camera frames to a barcode reader until one gives an ISBN. The
 * video sink hands each frame to Offer, which drops most of them and starts a background read of
 * the rest; the watcher brings the result back to Read on the dialog's thread. Read stores the
 * ISBN and accepts the dialog, and IsbnFromCamera returns it.
 */
#include "windows/CameraScan.h"

#include "lookup/BarcodeReader.h"
#include "platform/ui/Services.h"

#include <QCamera>
#include <QDialog>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A frame is read a few times a second at most, on a thread of its own, so
// that the picture keeps moving while a frame is read.
constexpr int ReadIntervalMilliseconds = 250;

class CameraScanDialog : public QDialog
{
public:
    explicit CameraScanDialog(QWidget* parent) : QDialog(parent), camera_(QMediaDevices::defaultVideoInput())
    {
        setWindowTitle(QStringLiteral("Scan With Camera"));
        auto* picture = new QVideoWidget(this);
        picture->setMinimumSize(480, 360);
        status_ = new QLabel(QStringLiteral("Hold the book's barcode up to the camera."), this);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(picture, 1);
        layout->addWidget(status_);
        layout->addWidget(cancel, 0, Qt::AlignRight);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(&camera_, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString& why) { status_->setText(why); });
        connect(picture->videoSink(), &QVideoSink::videoFrameChanged, this,
                [this](const QVideoFrame& frame) { Offer(frame); });
        connect(&reading_, &QFutureWatcher<BarcodeReading>::finished, this, [this] { Read(reading_.result()); });
        session_.setCamera(&camera_);
        session_.setVideoOutput(picture);
        camera_.start();
    }

    // Cancelling can leave a read running on the thread pool; waiting here keeps it from outliving
    // the dialog.
    ~CameraScanDialog() override { reading_.waitForFinished(); }

    QString Isbn;

private:
    void Offer(const QVideoFrame& frame)
    {
        // Frames are dropped, not queued. The interval counts from the start of the last read:
        // after a 100 ms read the next waits until 250 ms, after a 400 ms read the next frame is
        // taken. The timer is invalid until the first read, so the first frame goes straight
        // through.
        if (reading_.isRunning() || (sinceRead_.isValid() && sinceRead_.elapsed() < ReadIntervalMilliseconds))
            return;
        sinceRead_.start();
        // toImage runs here, on the dialog's thread; only the barcode reading moves to the pool.
        reading_.setFuture(QtConcurrent::run(ReadIsbnBarcode, frame.toImage()));
    }

    void Read(const BarcodeReading& reading)
    {
        if (reading.Result == BarcodeReading::NotIsbn)
            status_->setText(QStringLiteral("That barcode reads %1, which is not a book's ISBN.").arg(reading.Text));
        // Once Isbn is set, later results are ignored, so the first ISBN stands and accept runs
        // once.
        if (reading.Result != BarcodeReading::Isbn || !Isbn.isEmpty())
            return;
        Isbn = reading.Text;
        camera_.stop();
        accept();
    }

    QCamera camera_;
    QMediaCaptureSession session_;
    QLabel* status_;
    QFutureWatcher<BarcodeReading> reading_;
    QElapsedTimer sinceRead_;
};

} // namespace

std::optional<QString> IsbnFromCamera(QWidget* parent)
{
    if (QMediaDevices::videoInputs().isEmpty()) {
        CurrentServices().MessageBox(QStringLiteral("No camera was found. Read Barcode From Picture... reads the "
                                                    "barcode in a photograph instead."));
        return std::nullopt;
    }
    CameraScanDialog dialog(parent);
    if (CurrentServices().ShowDialog(dialog))
        return dialog.Isbn;
    return std::nullopt;
}
