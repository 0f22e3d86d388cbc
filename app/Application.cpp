#include "Application.h"

#include "BoxText.h"
#include "ErrorBoxes.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <cstdio>
#include <exception>

namespace {

bimzel::ErrorBoxes<const QObject *> boxes;

// The window whose handler failed (a timer's or a view's owner), or the object itself.
const QObject *sourceOf(const QObject *receiver)
{
    const QObject *source = receiver;
    while (source && !source->isWidgetType())
        source = source->parent();
    return source ? static_cast<const QWidget *>(source)->window() : receiver;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showError(QString::fromLocal8Bit(error.what()), sourceOf(receiver));
    } catch (...) {
        showError(QStringLiteral("Unknown error"), sourceOf(receiver));
    }
    return false;
}

void Application::showError(const QString &message, const QObject *source)
{
    if (!boxes.open(source))
        return;
    std::fprintf(stderr, "bimzel: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Shown once the failed handler has returned: a box opened inside a timer's tick would hold that timer
    // still for as long as the box is open.
    QPointer<QWidget> owner = activeWindow();
    QMetaObject::invokeMethod(
        qApp,
        [message, owner, source] {
            QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Error"),
                                                        boxText(message), QMessageBox::Ok, owner);
            // Above the picture windows, which all stay on top.
            box->setWindowFlag(Qt::WindowStaysOnTopHint);
            box->exec();
            delete box.data();
            boxes.closed(source);
        },
        Qt::QueuedConnection);
}

QString Application::boxText(const QString &message)
{
    // Cut in the core, which measures no more of a line than could fit: laying out a text of a hundred thousand
    // characters would keep the box empty for a noticeable while.
    const QScreen *screen = primaryScreen();
    const int widest = bimzel::boxTextWidest(screen ? screen->availableGeometry().width() : 0);
    const QFontMetrics metrics(font("QMessageBox"));
    const std::u16string fitted =
        bimzel::fitBoxText(message.toStdU16String(), widest, [&](const std::u16string &piece) {
            return metrics.horizontalAdvance(QString::fromStdU16String(piece));
        });
    return QString::fromStdU16String(fitted);
}
