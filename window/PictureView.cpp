#include "PictureView.h"

#include "SharedPicture.h"
#include "Unit1.h"

#include <QMouseEvent>
#include <QPainter>

PictureView::PictureView(TForm1 *form) : QWidget(form), m_form(form)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PictureView::paintEvent(QPaintEvent *)
{
    m_form->DressWindow();
    if (m_form->PaintedByServer())
        return;
    const qreal ratio = devicePixelRatioF();
    const SharedPicture::Fitted &picture = SharedPicture::forClientArea(size(), ratio);
    QPainter painter(this);
    // Clear to nothing first, so each pixel ends up exactly as opaque as the picture is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(QPointF(picture.origin) / ratio, picture.pixmap);
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    m_form->Image1MouseDown(this, event->button(), event->globalPosition().toPoint());
}

void PictureView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_form->Image1DoubleClick(this, event->button(), event->globalPosition().toPoint());
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    m_form->FollowPointer(event->globalPosition().toPoint(), event->buttons());
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    m_form->ReleasePointer(this, event->button());
}
