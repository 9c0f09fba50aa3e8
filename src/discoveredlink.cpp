/*
 * Keeps a link's values in a Private that only the five-argument constructor creates; without one,
 * the getters return empty values.
 */
#include "discoveredlink.h"

namespace Rivora {

class DiscoveredLink::Private
{
public:
    // The constructor fills these by position; reordering the four strings would still compile but
    // mix up their values.
    QUrl url;
    QString type;
    QString title;
    QString rel;
    QString sizes;
};

DiscoveredLink::DiscoveredLink() = default;

DiscoveredLink::DiscoveredLink(
    const QUrl &url, const QString &type, const QString &title, const QString &rel, const QString &sizes)
    : d(new Private{url, type, title, rel, sizes})
{
}

DiscoveredLink::DiscoveredLink(const DiscoveredLink &other) = default;
DiscoveredLink &DiscoveredLink::operator=(const DiscoveredLink &other) = default;
DiscoveredLink::~DiscoveredLink() = default;

bool DiscoveredLink::isNull() const
{
    // Tests for the Private, not its contents: a link built from five empty values is not null.
    return !d;
}

QUrl DiscoveredLink::url() const
{
    return d ? d->url : QUrl();
}

QString DiscoveredLink::type() const
{
    return d ? d->type : QString();
}

QString DiscoveredLink::title() const
{
    return d ? d->title : QString();
}

QString DiscoveredLink::rel() const
{
    return d ? d->rel : QString();
}

QString DiscoveredLink::sizes() const
{
    return d ? d->sizes : QString();
}

} // namespace Rivora
