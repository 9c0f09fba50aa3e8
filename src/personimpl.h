#ifndef RIVORA_PERSONIMPL_H
#define RIVORA_PERSONIMPL_H

#include "person.h"

namespace Rivora {

// A person made from strings; the default-constructed one is the null person.
class RIVORA_EXPORT PersonImpl : public Person
{
public:
    PersonImpl();
    PersonImpl(const QString &name, const QString &uri, const QString &email);

    bool isNull() const override;
    QString name() const override;
    QString uri() const override;
    QString email() const override;

private:
    bool m_null;
    QString m_name;
    QString m_uri;
    QString m_email;
};

} // namespace Rivora

#endif
