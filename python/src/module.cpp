// The native part of the rivora package: parsing and sanitising, with the
// GIL released while the library works.

#include "model.h"

#ifdef RIVORA_PYTHON_FETCH
#include "fetch.h"
#endif

#include <rivora/sanitizer.h>
#include <rivora/tools.h>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <QDateTime>
#include <QHash>
#include <QVariantList>
#include <QVariantMap>

#include <datetime.h>

#include <optional>
#include <string>

namespace py = pybind11;

namespace {

// Feed texts may hold lone surrogates; they come out as U+FFFD. Text without
// surrogates, nearly all of it, is copied as it stands, which is faster.
py::object toPython(const QString &text)
{
    const char16_t *data = reinterpret_cast<const char16_t *>(text.utf16());
    const Py_ssize_t size = text.size();
    bool surrogates = false;
    for (Py_ssize_t i = 0; i < size && !surrogates; ++i)
        surrogates = (data[i] & 0xF800) == 0xD800;
    PyObject *object = surrogates
        ? PyUnicode_DecodeUTF16(reinterpret_cast<const char *>(data), size * 2, "replace", nullptr)
        : PyUnicode_FromKindAndData(PyUnicode_2BYTE_KIND, data, size);
    if (!object)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(object);
}

// The keys of the model are a few dozen names, made once; names from a
// document (namespace prefixes) are made each time past the first few hundred.
py::object key(const QString &name)
{
    // Never freed: its references must not outlive the interpreter.
    static auto *keys = new QHash<QString, py::object>;
    auto it = keys->constFind(name);
    if (it != keys->constEnd())
        return *it;
    PyObject *object = toPython(name).release().ptr();
    PyUnicode_InternInPlace(&object);
    py::object result = py::reinterpret_steal<py::object>(object);
    if (keys->size() < 512)
        keys->insert(name, result);
    return result;
}

QString fromPython(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

py::object toPython(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return py::none();
    case QMetaType::Bool:
        return py::bool_(value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return py::int_(value.toLongLong());
    case QMetaType::Double:
        return py::float_(value.toDouble());
    case QMetaType::QString:
        return toPython(value.toString());
    case QMetaType::QDateTime: {
        const QDateTime time = value.toDateTime().toUTC();
        const QDate day = time.date();
        const QTime clock = time.time();
        PyObject *object = PyDateTimeAPI->DateTime_FromDateAndTime(day.year(), day.month(), day.day(), clock.hour(),
            clock.minute(), clock.second(), 0, PyDateTime_TimeZone_UTC, PyDateTimeAPI->DateTimeType);
        if (!object)
            throw py::error_already_set();
        return py::reinterpret_steal<py::object>(object);
    }
    case QMetaType::QVariantMap: {
        py::dict dict;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (PyDict_SetItem(dict.ptr(), key(it.key()).ptr(), toPython(it.value()).ptr()) != 0)
                throw py::error_already_set();
        }
        return std::move(dict);
    }
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        py::list result(list.size());
        for (int i = 0; i < list.size(); ++i)
            PyList_SET_ITEM(result.ptr(), i, toPython(list.at(i)).release().ptr());
        return std::move(result);
    }
    default:
        return toPython(value.toString());
    }
}

// Reading a buffer of an immutable bytes object needs no GIL as long as
// the caller holds a reference to it, which it does for the whole call.
QByteArray borrow(const py::bytes &data)
{
    char *buffer = nullptr;
    Py_ssize_t size = 0;
    if (PyBytes_AsStringAndSize(data.ptr(), &buffer, &size) != 0)
        throw py::error_already_set();
    return QByteArray::fromRawData(buffer, int(size));
}

// The library's warnings while it works (a page that is no XML, say) are
// in its results; printed they would only be noise. Messages of other Qt
// code in the process, on other threads or outside the library's calls, go
// where they went, to the handler installed before ours.
QtMessageHandler previousHandler = nullptr;
thread_local bool inLibrary = false;

void quietMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (inLibrary && (type == QtDebugMsg || type == QtWarningMsg || type == QtInfoMsg))
        return;
    previousHandler(type, context, message);
}

// Releases the GIL and quiets the library's messages for its scope.
class LibraryCall
{
public:
    LibraryCall() { inLibrary = true; }
    ~LibraryCall() { inLibrary = false; }

private:
    py::gil_scoped_release m_release;
};

py::object parse(const py::bytes &data, const std::optional<std::string> &url, bool recover,
    const std::optional<std::string> &charset, bool sanitize, const std::optional<std::string> &base, bool plain,
    bool compat)
{
    const QByteArray bytes = borrow(data);
    const QString sourceUrl = url ? fromPython(*url) : QString();
    const QByteArray charsetHint = charset ? QByteArray::fromStdString(*charset) : QByteArray();
    ModelOptions options;
    options.sanitize = sanitize;
    options.baseUrl = base ? fromPython(*base) : QString();
    options.plain = plain;
    options.compat = compat;
    ParseOutcome outcome;
    {
        LibraryCall call;
        outcome = parseFeed(bytes, sourceUrl, recover, charsetHint, options);
    }
    if (outcome.error == Rivora::Success) {
        py::object result = toPython(QVariant(outcome.feed));
        // Freeing a large model takes long enough to matter to other threads.
        py::gil_scoped_release release;
        outcome.feed.clear();
        return result;
    }
    QString reason = outcome.parseError.reason;
    if (reason.isNull()) {
        reason = outcome.error == Rivora::NoParserAccepted ? QStringLiteral("no parser accepted the document")
                                                           : QStringLiteral("the document is not a valid feed");
    }
    return py::make_tuple(
        toPython(outcomeName(outcome.error)), outcome.parseError.line, outcome.parseError.column, toPython(reason));
}

py::object sanitizeHtml(const std::string &html, const std::optional<std::string> &base)
{
    const QString text = fromPython(html);
    const QString baseUrl = base ? fromPython(*base) : QString();
    QString result;
    {
        LibraryCall call;
        result = Rivora::sanitizeHtml(text, baseUrl);
    }
    return toPython(result);
}

py::object htmlToPlainText(const std::string &html)
{
    const QString text = fromPython(html);
    QString result;
    {
        LibraryCall call;
        result = Rivora::htmlToPlainText(text);
    }
    return toPython(result);
}

#ifdef RIVORA_PYTHON_FETCH
std::unique_ptr<FetchRun> startFetch(const std::vector<std::string> &sources, int jobs, int perHost,
    const std::optional<std::string> &cache, bool onlyNew, bool onlyDue, double timeout,
    const std::optional<std::string> &run)
{
    QStringList names;
    for (const std::string &source : sources)
        names.append(fromPython(source));
    FetchSettings settings;
    settings.jobs = jobs;
    settings.perHost = perHost;
    settings.timeoutMs = int(qBound(1.0, timeout * 1000, 24 * 3600 * 1000.0));
    settings.cache = cache ? fromPython(*cache) : QString();
    settings.onlyNew = onlyNew;
    settings.onlyDue = onlyDue;
    settings.run = run ? fromPython(*run) : QString();
    // All the thread runs is the library's.
    settings.threadSetup = [] { inLibrary = true; };
    LibraryCall call;
    return std::make_unique<FetchRun>(names, settings);
}

py::object nextResult(FetchRun &run)
{
    std::optional<QByteArray> json;
    {
        LibraryCall call;
        json = run.next();
    }
    if (!json)
        throw py::stop_iteration();
    return py::bytes(json->constData(), json->size());
}
#endif

} // namespace

PYBIND11_MODULE(_rivora, module)
{
    PyDateTime_IMPORT;
    if (!PyDateTimeAPI)
        throw py::error_already_set();
    previousHandler = qInstallMessageHandler(quietMessages);
    module.doc() = "The native part of rivora: use the rivora package.";
    // A parsed feed as a dict, or a refusal as (outcome, line, column, reason).
    module.def("parse", &parse, py::arg("data"), py::arg("url"), py::arg("recover"), py::arg("charset"),
        py::arg("sanitize"), py::arg("base"), py::arg("plain"), py::arg("compat"));
    module.def("sanitize_html", &sanitizeHtml, py::arg("html"), py::arg("base") = py::none());
    module.def("html_to_plain_text", &htmlToPlainText, py::arg("html"));
#ifdef RIVORA_PYTHON_FETCH
    py::register_exception<FetchError>(module, "FetchError", PyExc_ValueError);
    // The results of a fetch as JSON, one bytes object per source.
    py::class_<FetchRun>(module, "Fetch")
        .def("__iter__", [](FetchRun &run) -> FetchRun & { return run; })
        .def("__next__", &nextResult)
        .def("close", [](FetchRun &run) {
            LibraryCall call;
            run.stop();
        });
    module.def("fetch", &startFetch, py::arg("sources"), py::arg("jobs"), py::arg("per_host"), py::arg("cache"),
        py::arg("new"), py::arg("due"), py::arg("timeout"), py::arg("run") = py::none());
#endif
}
