#ifndef RIVORA_PARSERCOLLECTIONIMPL_H
#define RIVORA_PARSERCOLLECTIONIMPL_H

#include "abstractparser.h"
#include "documentsource.h"
#include "parsercollection.h"
#include "specificdocument.h"

#include <QDomDocument>
#include <QHash>
#include <QList>

#include <atomic>

namespace Rivora {

// Parsing is safe from any number of threads at once; registering a parser or
// changing a mapper while another thread parses is not.
template<class T>
class ParserCollectionImpl : public ParserCollection<T>
{
public:
    ParserCollectionImpl()
        : m_id(nextId())
    {
    }
    ParserCollectionImpl(const ParserCollectionImpl &) = delete;
    ParserCollectionImpl &operator=(const ParserCollectionImpl &) = delete;

    ~ParserCollectionImpl() override
    {
        qDeleteAll(m_parsers);
        qDeleteAll(m_mappers);
    }

    QSharedPointer<T> parse(const DocumentSource &source, const QString &formatHint = QString()) override
    {
        setLastError(Success);

        if (!formatHint.isNull()) {
            AbstractParser *hinted = m_parsers.value(formatHint);
            if (hinted && hinted->accept(source))
                return parseWith(hinted, source, formatHint);
        }

        for (AbstractParser *parser : qAsConst(m_parserList)) {
            if (parser->accept(source))
                return parseWith(parser, source, parser->format());
        }

        // Bytes that parsed only once recovery repaired them are not
        // well-formed either (an HTML page, say).
        setLastError(
            source.asDomDocument().isNull() || !source.parseError().isNull() ? MalformedXml : NoParserAccepted);
        return QSharedPointer<T>();
    }

    // The outcome of the calling thread's last parse().
    ErrorCode lastError() const override { return lastErrors().value(m_id, Success); }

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
            setLastError(InvalidDocument);
            return QSharedPointer<T>();
        }
        Mapper<T> *mapper = m_mappers.value(format);
        return mapper ? mapper->map(document) : QSharedPointer<T>();
    }

    // The calling thread's outcomes by registry. Ids are never reused, so a
    // registry made where a deleted one was starts with Success.
    static QHash<quint64, ErrorCode> &lastErrors()
    {
        thread_local QHash<quint64, ErrorCode> errors;
        return errors;
    }
    static quint64 nextId()
    {
        static std::atomic<quint64> counter{0};
        return counter++;
    }
    void setLastError(ErrorCode error) { lastErrors().insert(m_id, error); }

    QHash<QString, AbstractParser *> m_parsers;
    QHash<QString, Mapper<T> *> m_mappers;
    QList<AbstractParser *> m_parserList;
    const quint64 m_id;
};

} // namespace Rivora

#endif
