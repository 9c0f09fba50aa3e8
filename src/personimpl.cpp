/*
 * Holds a person as strings fixed at construction; only the default constructor makes a null one,
 * so a person built from empty strings is not null.
 */
#include "personimpl.h"

namespace Rivora {

PersonImpl::PersonImpl()
    : m_null(true)
{
}

PersonImpl::PersonImpl(const QString &name, const QString &uri, const QString &email)
    : m_null(false)
    , m_name(name)
    , m_uri(uri)
    , m_email(email)
{
}

bool PersonImpl::isNull() const
{
    return m_null;
}

QString PersonImpl::name() const
{
    return m_name;
}

QString PersonImpl::uri() const
{
    return m_uri;
}

QString PersonImpl::email() const
{
    return m_email;
}

} // namespace Rivora
