#pragma once

#include <QApplication>

// Errors that escape a handler while the event loop runs are shown in an "Error" box, and the program carries on.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // One box at a time for each failing source (see ErrorBoxes).
    static void showError(const QString &message, const QObject *source);
    // A message as a box shows it: each line cut short in the middle, with an ellipsis, where it would not fit
    // the screen. The full text goes to stderr.
    static QString boxText(const QString &message);
};
