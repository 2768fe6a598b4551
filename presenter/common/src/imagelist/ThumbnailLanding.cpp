/*
 * Marks a thumbnail as the current one, directly or through a callback for later, without emitting
 * DisplayImage.
 */
#include "presenter/ThumbnailLanding.h"

#include "presenter/ImageListWin.h"
#include "presenter/ImageThumbnail.h"

#include <QPointer>

namespace presenter {

void highlightThumbnail(ImageThumbnail *thumbnail)
{
    if (!thumbnail)
        return;
    if (thumbnail->owner)
        thumbnail->owner->ClearFocusFrames(true);
    thumbnail->SetFocusFrame();
    thumbnail->setVisible(true);
}

std::function<void()> thumbnailLanding(ImageThumbnail *thumbnail)
{
    // The callback may outlive the thumbnail; the QPointer then yields null and
    // highlightThumbnail() does nothing.
    QPointer<ImageThumbnail> target(thumbnail);
    return [target] { highlightThumbnail(target); };
}

}  // namespace presenter
