// Preloaded into the tool by a test: a resolver that takes a minute to say
// it knows no name, as one behind a dead DNS server does.
#include <netdb.h>
#include <unistd.h>

extern "C" int getaddrinfo(const char *, const char *, const struct addrinfo *, struct addrinfo **)
{
    sleep(60);
    return EAI_AGAIN;
}
