#ifndef RIVORA_PARSERCOLLECTIONIMPL_H
#define RIVORA_PARSERCOLLECTIONIMPL_H

#include "abstractparser.h"
#include "documentsource.h"
#include "parsercollection.h"
#include "specificdocument.h"

#include <QDomDocument>
#include <QHash>
#include <QList>

namespace Rivora {

template<class T>
class ParserCollectionImpl : public ParserCollection<T>
{
public:
    ParserCollectionImpl() {}
    ParserCollectionImpl(const ParserCollectionImpl &) = delete;
    ParserCollectionImpl &operator=(const ParserCollectionImpl &) = delete;

    ~ParserCollectionImpl() override
    {
        qDeleteAll(m_parsers);
        qDeleteAll(m_mappers);
    }

    QSharedPointer<T> parse(const DocumentSource &source, const QString &formatHint = QString()) override
    {
        m_lastError = Success;

        if (!formatHint.isNull()) {
            AbstractParser *hinted = m_parsers.value(formatHint);
            if (hinted && hinted->accept(source))
                return parseWith(hinted, source, formatHint);
        }

        for (AbstractParser *parser : qAsConst(m_parserList)) {
            if (parser->accept(source))
                return parseWith(parser, source, parser->format());
        }

        m_lastError = source.asDomDocument().isNull() ? MalformedXml : NoParserAccepted;
        return QSharedPointer<T>();
    }

    ErrorCode lastError() const override { return m_lastError; }

    bool registerParser(AbstractParser *parser, Mapper<T> *mapper) override
    {
        if (m_parsers.contains(parser->format()))
            return false;
        m_parserList.append(parser);
        m_parsers.insert(parser->format(), parser);
        m_mappers.insert(parser->format(), mapper);
        return true;
    }

    void changeMapper(const QString &format, Mapper<T> *mapper) override { m_mappers[format] = mapper; }

private:
    QSharedPointer<T> parseWith(AbstractParser *parser, const DocumentSource &source, const QString &format)
    {
        SpecificDocumentPtr document = parser->parse(source);
        if (!document->isValid()) {
            m_lastError = InvalidDocument;
            return QSharedPointer<T>();
        }
        Mapper<T> *mapper = m_mappers.value(format);
        return mapper ? mapper->map(document) : QSharedPointer<T>();
    }

    QHash<QString, AbstractParser *> m_parsers;
    QHash<QString, Mapper<T> *> m_mappers;
    QList<AbstractParser *> m_parserList;
    ErrorCode m_lastError = Success;
};

} // namespace Rivora

#endif
