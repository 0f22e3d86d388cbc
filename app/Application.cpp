#include "Application.h"

#include <QMessageBox>
#include <QPointer>
#include <cstdio>
#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unknown error"));
    }
    return false;
}

void Application::ShowError(const QString &message)
{
    std::fprintf(stderr, "bimzel: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    // Shown once the failed handler has returned: a box opened inside a timer's tick would hold that timer
    // still for as long as the box is open.
    QPointer<QWidget> owner = activeWindow();
    QMetaObject::invokeMethod(
        qApp,
        [message, owner] {
            QPointer<QMessageBox> box =
                new QMessageBox(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok, owner);
            // Above the picture windows, which all stay on top.
            box->setWindowFlag(Qt::WindowStaysOnTopHint);
            box->exec();
            delete box.data();
        },
        Qt::QueuedConnection);
}
