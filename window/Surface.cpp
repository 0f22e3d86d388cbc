/*
 * Each surface hears of compositor changes; outlines are cut only while none runs.
 */
#include "Surface.h"

#include "SelectionWatch.h"

Surface::Surface()
{
    connect(&x11::SelectionWatch::compositor(), &x11::SelectionWatch::changed, this, [this] { compositorChanged(); });
}

bool Surface::cutOutline()
{
    return !x11::SelectionWatch::compositor().running();
}
