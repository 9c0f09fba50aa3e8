#include "global.h"
#include "global_p.h"
#include "documentsource.h"
#include "feed.h"
#include "loader.h"

#include <QDebug>

namespace Rivora {

QString errorCodeName(ErrorCode code)
{
    switch (code) {
    case Success:
        return QStringLiteral("Success");
    case Aborted:
        return QStringLiteral("Aborted");
    case RetrieverError:
        return QStringLiteral("RetrieverError");
    case MalformedXml:
        return QStringLiteral("MalformedXml");
    case NoParserAccepted:
        return QStringLiteral("NoParserAccepted");
    case InvalidDocument:
        return QStringLiteral("InvalidDocument");
    }
    return QString();
}

QDebug operator<<(QDebug debug, ErrorCode code)
{
    const QDebugStateSaver saver(debug);
    const QString name = errorCodeName(code);
    if (name.isNull())
        debug.nospace() << "Rivora::ErrorCode(" << int(code) << ')';
    else
        debug.noquote() << name;
    return debug;
}

// Queued connections look the argument types up by the names the signals
// are declared with, so those names are registered: when the library is
// loaded, and again by every loader, for programs that link its objects
// statically.
void registerMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<FeedPtr>("Rivora::FeedPtr");
        qRegisterMetaType<ErrorCode>("Rivora::ErrorCode");
        qRegisterMetaType<DocumentSource>("Rivora::DocumentSource");
        qRegisterMetaType<Loader *>("Rivora::Loader*");
        return true;
    }();
    Q_UNUSED(registered);
}

Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)

} // namespace Rivora
