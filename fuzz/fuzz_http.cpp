// Arbitrary bytes as the answer of a server, cut into pieces where the
// first byte says, through the retriever's HTTP reader.
#include "fuzzsupport.h"

#include "network/httpreader_p.h"

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    Rivora::Fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = Rivora::Fuzz::bytes(data + 1, size - 1);
    const int piece = 1 + data[0] % 64;
    Rivora::HttpReader reader(QStringLiteral("example.org"));
    qint64 body = 0;
    bool open = true;
    for (int from = 0; open && from <= bytes.size(); from += piece) {
        reader.append(bytes.mid(from, piece));
        for (;;) {
            QByteArray chunk;
            const Rivora::HttpReader::Step step = reader.next(&chunk);
            if (step == Rivora::HttpReader::HeadersRead) {
                (void)reader.header("content-type");
                reader.readBody();
            } else if (step == Rivora::HttpReader::BodyRead) {
                body += chunk.size();
                if (chunk.isEmpty())
                    __builtin_trap(); // a body step always brings bytes
            } else {
                open = step == Rivora::HttpReader::NeedMore;
                if (step == Rivora::HttpReader::Failed && reader.errorString().isEmpty())
                    __builtin_trap(); // every failure says why
                break;
            }
        }
    }
    if (open)
        (void)reader.closed();
    if (body > bytes.size())
        __builtin_trap(); // the body is made of the answer's bytes
    return 0;
}
