/*
 * Default behaviour of a picture list host: list changes are ignored, prompts go to the platform's
 * prompter, and worker threads are created unstarted.
 */
#include "presenter/ImageListHost.h"

#include "presenter/AutoProcessThread.h"

#include "platform/Prompter.h"

ImageListHost::~ImageListHost() = default;

void ImageListHost::imageListChanged() {}

platform::Prompter &ImageListHost::prompter()
{
    return platform::prompter();
}

AutoProcessThread *ImageListHost::createAutoProcessThread(ImageThumbnail *thumbnail)
{
    return new AutoProcessThread(thumbnail, this);
}
