#include "Application.h"

#include "ErrorBoxes.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <algorithm>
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
    // Half the screen leaves room for the icon and the margins. Laying out a text of a hundred thousand
    // characters would also keep the box empty for a noticeable while.
    const QScreen *screen = primaryScreen();
    const int widest = screen ? std::max(200, screen->availableGeometry().width() / 2) : 600;
    const QFontMetrics metrics(font("QMessageBox"));
    QStringList lines = message.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = metrics.elidedText(line, Qt::ElideMiddle, widest);
    return lines.join(QLatin1Char('\n'));
}
