#ifndef RIVORA_IMAGEIMPL_P_H
#define RIVORA_IMAGEIMPL_P_H

#include "image.h"

namespace Rivora {

// An image known by its URL and size alone; null when the URL is empty.
class ImageImpl : public Image
{
public:
    ImageImpl();
    explicit ImageImpl(const QString &url, int width = 0, int height = 0);

    bool isNull() const override;
    QString url() const override;
    QString title() const override;
    QString link() const override;
    QString description() const override;
    int width() const override;
    int height() const override;

private:
    QString m_url;
    int m_width;
    int m_height;
};

} // namespace Rivora

#endif
