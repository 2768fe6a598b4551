// Pictor's test layer is headers over suite_testsupport; this unit checks
// that they stand on their own.
#include "pictor_testsupport/Cameras.h"
#include "pictor_testsupport/Pictures.h"
#include "pictor_testsupport/PictorTestSupport.h"
#include "pictor_testsupport/Screens.h"
#include "pictor_testsupport/UrlCatcher.h"
#include "pictor_testsupport/WindowTest.h"
