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
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Error"), message,
                                                QMessageBox::Ok, activeWindow());
    box->exec();
    delete box.data();
}
