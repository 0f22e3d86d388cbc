/*
 * A widget that paints the shared picture fitted to its own size and device-pixel ratio, unless
 * told not to. It turns each mouse event into a signal carrying the global position and the
 * event's time.
 */
#include "PictureView.h"

#include "SharedPicture.h"

#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureView::paintEvent(QPaintEvent *)
{
    emit aboutToPaint();
    // aboutToPaint goes out even when the picture is not painted here.
    if (!m_paintsPicture)
        return;
    const qreal ratio = devicePixelRatioF();
    const SharedPicture::Fitted &picture = SharedPicture::forClientArea(size(), ratio);
    QPainter painter(this);
    // Clear to nothing first, so each pixel ends up exactly as opaque as the picture is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The origin is in device pixels, so dividing by the ratio gives the logical point: an origin
    // of 30 at ratio 1.5 is drawn at 20.
    painter.drawPixmap(QPointF(picture.origin) / ratio, picture.pixmap);
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    emit mousePressed(event->button(), event->globalPosition().toPoint(), std::uint32_t(event->timestamp()));
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Sent as a plain press, so both presses of a double-click reach listeners alike.
    emit mousePressed(event->button(), event->globalPosition().toPoint(), std::uint32_t(event->timestamp()));
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMoved(event->globalPosition().toPoint(), event->buttons());
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    emit mouseReleased(event->button());
}
