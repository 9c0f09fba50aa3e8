/*
 * Keeps an image's URL and size and answers the rest of the Image interface with null strings, so
 * a caller that wants a title, link or description has to cope with none.
 */
#include "imageimpl_p.h"

namespace Rivora {

ImageImpl::ImageImpl()
    : m_width(0)
    , m_height(0)
{
}

ImageImpl::ImageImpl(const QString &url, int width, int height)
    : m_url(url)
    , m_width(width)
    , m_height(height)
{
}

bool ImageImpl::isNull() const
{
    return m_url.isEmpty();
}

QString ImageImpl::url() const
{
    return m_url;
}

QString ImageImpl::title() const
{
    return QString();
}

QString ImageImpl::link() const
{
    return QString();
}

QString ImageImpl::description() const
{
    return QString();
}

int ImageImpl::width() const
{
    return m_width;
}

int ImageImpl::height() const
{
    return m_height;
}

} // namespace Rivora
