#include <rivora/rivora.h>

#include <cstdio>

int main()
{
    const Rivora::DocumentSource source(QByteArray("abc"), QString());
    Rivora::parse(source);
    std::printf("hash %u error %d\n", source.hash(), int(Rivora::parserCollection()->lastError()));
    return 0;
}
