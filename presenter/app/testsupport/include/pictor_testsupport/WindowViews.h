#pragma once
// Pictor's window's views, found by their object names as the window names
// them: pane n's view ("paneView1" ... "paneView16"), the edit mode's view
// ("editView") and the drawing layer's ("layerView"). Null when there is
// none (or more than one).

#include "pictor/MainWindow.h"
#include "pictor/QMyView.h"
#include "suite_testsupport/TestSupport.h"

#include <QByteArray>

namespace pictor_test {

// `window`: a pointer to the window, or a smart pointer holding it.
template <class Window>
pictor::QMyView *paneViewOf(const Window &window, int pane)
{
    const QByteArray name = "paneView" + QByteArray::number(pane);
    return suite_test::namedChild<pictor::QMyView>(window, name.constData());
}

template <class Window>
pictor::QMyView *editViewOf(const Window &window)
{
    return suite_test::namedChild<pictor::QMyView>(window, "editView");
}

template <class Window>
pictor::QMyView *layerViewOf(const Window &window)
{
    return suite_test::namedChild<pictor::QMyView>(window, "layerView");
}

}  // namespace pictor_test
