// The benchmark's first-window reference: the least a Qt Widgets program does to show one frameless, translucent,
// stay-on-top picture window. The program's first window beyond this is its own start-up, not the toolkit's.
#include "Tunables.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class Ellipse : public QWidget {
public:
    Ellipse() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(bimzel::WindowWidth, bimzel::WindowHeight);
        setWindowTitle(QString::fromUtf8(bimzel::WindowTitle));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x40, 0x80, 0xc0));
        painter.drawEllipse(rect());
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Ellipse window;
    window.show();
    return QApplication::exec();
}
