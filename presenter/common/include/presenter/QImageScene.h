#pragma once
// Quizmark's name for the picture preview scene.

#include "presenter/QMutilPdfImageScene.h"

using QImageScene = QMutilPdfImageScene;
