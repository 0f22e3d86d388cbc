#include "Application.h"
#include "DisplayCheck.h"
#include "EventHub.h"
#include "Exception.h"
#include "SharedPicture.h"
#include "ShowPacer.h"
#include "StartupError.h"
#include "Unit1.h"

#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <sys/stat.h>

namespace {

std::string moduleName(const void *codeAddress)
{
    Dl_info info{};
    if (dladdr(codeAddress, &info) != 0 && info.dli_fname && *info.dli_fname) {
        const std::string path = info.dli_fname;
        return path.substr(path.find_last_of('/') + 1);
    }
    return program_invocation_short_name;
}

// Where the error was raised, relative to the load address of the module holding that code.
std::uint32_t moduleOffset(const void *codeAddress)
{
    Dl_info info{};
    const auto address = reinterpret_cast<std::uintptr_t>(codeAddress);
    if (dladdr(codeAddress, &info) == 0 || info.dli_fbase == nullptr)
        return static_cast<std::uint32_t>(address);
    return static_cast<std::uint32_t>(address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

// The first window could not be made: the program has no main window and ends once the user has read why.
int failStartup(const char *className, const std::string &message, const void *raiseAddress)
{
    const std::string text =
        bimzel::startupErrorText(className, moduleName(raiseAddress), moduleOffset(raiseAddress), message);
    std::fprintf(stderr, "%s\n", bimzel::oneLine(text).c_str());
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"),
                    Application::boxText(QString::fromUtf8(bimzel::visibleText(text))), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    // The windows opened before the failure stay on top; the box that says why must not end up under them.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return 1;
}

void destroyAllWindows()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<TForm1 *>(widget))
            delete widget;
    }
    Form1 = nullptr;
}

// With no session bus named, the first connection to one (the toolkit's accessibility bridge asks for it at start)
// would have the bus library start a bus daemon for the X display, which outlives the program. A bus the session
// keeps at its usual place is still found; none is started.
void startNoSessionBus()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (runtime && *runtime && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 && S_ISSOCK(bus.st_mode))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::string problem = prepareDisplay(argc, argv); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    // With many windows the program mostly waits and wakes; the toolkit's own event loop does that for less than
    // the GLib one it would pick, and nothing here needs GLib's. A choice made in the environment stands.
    setenv("QT_NO_GLIB", "1", 0);
    startNoSessionBus();
    Application application(argc, argv);
    application.setApplicationName(QStringLiteral("bimzel"));
    // Only the first window ends the program, whatever else is still open.
    application.setQuitOnLastWindowClosed(false);
    // Without the toolkit's own options, which it has taken out.
    TForm1::setCommandLine(argc, argv);
    // A window another client destroys goes as if closed; the connection holding the windows ended under the
    // program leaves it nothing to show, which is an error.
    x11::EventHub::onLoss(TForm1::windowDestroyed, [](int error) {
        std::fprintf(stderr,
                     "bimzel: the X server closed the program's connection (error %d), and its windows with it\n",
                     error);
        QCoreApplication::exit(1);
    });

    int exitCode = 0;
    try {
        TForm1::make(&Form1);
    } catch (const bimzel::Exception &error) {
        exitCode = failStartup(error.className(), error.what(), error.raiseAddress());
    } catch (const std::exception &error) {
        exitCode = failStartup("Exception", error.what(), BIMZEL_RETURN_ADDRESS());
    }
    if (Form1) {
        Form1->showInTurn(false);
        // The burst the first window's creation opened is complete with it.
        ShowPacer::showNow();
        // The first window carries the program's one taskbar entry, so only it gets the icon: set on the
        // application, the icon would go to every window, a quarter of a megabyte each for the X server and the
        // window manager to keep. Once the windows are on their way, which it would hold up.
        Form1->setWindowIcon(QIcon(QPixmap::fromImage(SharedPicture::readPng(QStringLiteral(":/bimzel-icon.png")))));
        exitCode = application.exec();
    }
    destroyAllWindows();
    return exitCode;
}
