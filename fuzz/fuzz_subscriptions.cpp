// The tool's readers of subscription lists: OPML and plain source lists.
#include "fuzzsupport.h"
#include "subscriptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Rivora::Fuzz::bytes(data, size);
    for (bool recovery : {false, true}) {
        QStringList urls;
        QStringList warnings;
        QString error;
        if (readOpml(bytes, recovery, &urls, &warnings, &error) && !error.isEmpty())
            __builtin_trap(); // an accepted document carries no error
        (void)readSourceList(bytes, recovery, &warnings);
    }
    return 0;
}
