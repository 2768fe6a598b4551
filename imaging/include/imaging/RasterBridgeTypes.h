#pragma once
// Types named by RasterImage's bridges to rows, packed DIBs, painters and text.
#include <imaging/MovableBlock.h>

class QIcon;
class QImage;
class QPainter;
class QPixmap;
class QRect;
class QString;
struct TextBoxInfo;
