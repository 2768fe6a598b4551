#include "presenter/PictorLog.h"

Q_LOGGING_CATEGORY(lcPictor, "pictor", QtInfoMsg)

namespace presenter {

void quietDebugLines()
{
    QLoggingCategory::setFilterRules(QStringLiteral("pictor.debug=false\ndefault.debug=false"));
}

}  // namespace presenter
