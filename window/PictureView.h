#pragma once

#include <QWidget>

class TForm1;

// The picture control: draws the shared picture and hands its mouse input to the window's handlers.
class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(TForm1 *form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TForm1 *m_form;
};
