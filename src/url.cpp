/*
 * Takes URL references apart and resolves them against a base, working on the text itself. One
 * scan finds where the parts lie; resolveUrl() first uses those positions alone to return
 * references that need no change, and otherwise has both URLs copied into UrlParts, merges them
 * part by part and joins the result again. The has flags travel with the strings throughout,
 * because an empty part and an absent one are written differently. Nothing is shared between
 * calls.
 */
#include "url_p.h"

namespace Rivora {

namespace {

// Where the five parts of a URL reference lie; -1 marks an absent part.
// A scheme counts only when it is well formed, so "a b:c" is a path.
struct UrlRanges {
    int schemeEnd = -1;
    int authorityStart = -1;
    int pathStart = 0;
    int pathEnd = 0;
    int queryStart = -1;
    int fragmentStart = -1;
};

bool isAsciiAlpha(ushort c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

UrlRanges locateUrlParts(const QString &reference)
{
    const ushort *p = reference.utf16();
    const int n = reference.size();
    UrlRanges r;
    int i = 0;
    if (n > 0 && isAsciiAlpha(p[0])) {
        int j = 1;
        while (
            j < n && (isAsciiAlpha(p[j]) || (p[j] >= '0' && p[j] <= '9') || p[j] == '+' || p[j] == '-' || p[j] == '.'))
            ++j;
        // Without the colon i stays 0, so the letters just read are scanned again as the start of
        // the path.
        if (j < n && p[j] == ':') {
            r.schemeEnd = j;
            i = j + 1;
        }
    }
    if (n - i >= 2 && p[i] == '/' && p[i + 1] == '/') {
        r.authorityStart = i + 2;
        i += 2;
        while (i < n && p[i] != '/' && p[i] != '?' && p[i] != '#')
            ++i;
    }
    r.pathStart = i;
    while (i < n && p[i] != '?' && p[i] != '#')
        ++i;
    r.pathEnd = i;
    if (i < n && p[i] == '?') {
        r.queryStart = ++i;
        while (i < n && p[i] != '#')
            ++i;
    }
    // The scans above stop early only at '#' by now, so any text left starts with one.
    if (i < n)
        r.fragmentStart = i + 1;
    return r;
}

// Whether a segment of the path is "." or "..".
bool hasDotSegment(const ushort *p, int begin, int end)
{
    int segment = begin;
    // Runs up to end itself so that the last segment, which no slash closes, is tested too.
    for (int i = begin; i <= end; ++i) {
        if (i < end && p[i] != '/')
            continue;
        const int length = i - segment;
        if ((length == 1 && p[segment] == '.') || (length == 2 && p[segment] == '.' && p[segment + 1] == '.'))
            return true;
        segment = i + 1;
    }
    return false;
}

QString removeDotSegments(const QString &path)
{
    const ushort *p = path.utf16();
    const int n = path.size();
    if (!hasDotSegment(p, 0, n))
        return path;
    const auto startsWith = [&](int i, const char *s) {
        for (; *s; ++s, ++i) {
            if (i >= n || p[i] != ushort(*s))
                return false;
        }
        return true;
    };
    // The match must also end the path, so "/.x" does not count as "/.".
    const auto restIs = [&](int i, const char *s) { return startsWith(i, s) && i + int(qstrlen(s)) == n; };
    QString out;
    out.reserve(n);
    // With no slash left, lastIndexOf() gives -1 and out becomes empty, so a ".." above the root
    // is simply dropped: "/../a" gives "/a".
    const auto dropLastSegment = [&out]() { out.truncate(qMax(0, out.lastIndexOf(QLatin1Char('/')))); };
    int i = 0;
    // Steps past a dot segment leave its closing slash to open the next one. "/a/b/../c" builds
    // "/a/b", cuts it to "/a" at "/../", then adds "/c".
    while (i < n) {
        if (startsWith(i, "../")) {
            i += 3;
        } else if (startsWith(i, "./")) {
            i += 2;
        } else if (startsWith(i, "/./")) {
            i += 2;
        } else if (restIs(i, "/.")) {
            out += QLatin1Char('/');
            i = n;
        } else if (startsWith(i, "/../")) {
            i += 3;
            dropLastSegment();
        } else if (restIs(i, "/..")) {
            dropLastSegment();
            out += QLatin1Char('/');
            i = n;
        } else if (restIs(i, ".") || restIs(i, "..")) {
            i = n;
        } else {
            // The leading slash goes with its segment; starting on it would copy nothing and never
            // advance.
            int j = p[i] == '/' ? i + 1 : i;
            while (j < n && p[j] != '/')
                ++j;
            out.append(path.constData() + i, j - i);
            i = j;
        }
    }
    return out;
}

bool hasUpperCase(const ushort *p, int end)
{
    for (int i = 0; i < end; ++i) {
        if (p[i] >= 'A' && p[i] <= 'Z')
            return true;
    }
    return false;
}

} // namespace

UrlParts UrlParts::split(const QString &reference)
{
    const UrlRanges r = locateUrlParts(reference);
    const int n = reference.size();
    UrlParts parts;
    parts.hasScheme = r.schemeEnd >= 0;
    if (parts.hasScheme)
        parts.scheme = reference.left(r.schemeEnd);
    parts.hasAuthority = r.authorityStart >= 0;
    if (parts.hasAuthority)
        parts.authority = reference.mid(r.authorityStart, r.pathStart - r.authorityStart);
    parts.path = reference.mid(r.pathStart, r.pathEnd - r.pathStart);
    parts.hasQuery = r.queryStart >= 0;
    if (parts.hasQuery)
        parts.query = reference.mid(r.queryStart, (r.fragmentStart >= 0 ? r.fragmentStart - 1 : n) - r.queryStart);
    parts.hasFragment = r.fragmentStart >= 0;
    if (parts.hasFragment)
        parts.fragment = reference.mid(r.fragmentStart);
    return parts;
}

QString UrlParts::toString() const
{
    QString text;
    // The delimiters take five characters at most, so the text does not grow.
    text.reserve(scheme.size() + authority.size() + path.size() + query.size() + fragment.size() + 6);
    if (hasScheme)
        text += scheme + QLatin1Char(':');
    if (hasAuthority)
        text += QLatin1String("//") + authority;
    text += path;
    // Tests the flag and not the string, so "p?" keeps its question mark.
    if (hasQuery)
        text += QLatin1Char('?') + query;
    if (hasFragment)
        text += QLatin1Char('#') + fragment;
    return text;
}

QString resolveUrl(const QString &base, const QString &reference)
{
    // Most references are absolute links already in normal form: they come
    // back as they are, without being taken apart.
    const UrlRanges ranges = locateUrlParts(reference);
    if (ranges.schemeEnd >= 0 && !hasUpperCase(reference.utf16(), ranges.schemeEnd)
        && !hasDotSegment(reference.utf16(), ranges.pathStart, ranges.pathEnd))
        return reference;
    if (ranges.schemeEnd < 0 && base.isEmpty())
        return reference;

    const UrlParts r = UrlParts::split(reference);
    UrlParts t;
    // A reference with its own scheme takes nothing from the base.
    if (r.hasScheme) {
        t = r;
        t.path = removeDotSegments(r.path);
    } else {
        const UrlParts b = UrlParts::split(base);
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = removeDotSegments(r.path);
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        } else {
            if (r.path.isEmpty()) {
                t.path = b.path;
                t.hasQuery = r.hasQuery || b.hasQuery;
                t.query = r.hasQuery ? r.query : b.query;
            } else {
                if (r.path.startsWith(QLatin1Char('/'))) {
                    t.path = removeDotSegments(r.path);
                } else if (b.hasAuthority && b.path.isEmpty()) {
                    t.path = removeDotSegments(QLatin1Char('/') + r.path);
                } else {
                    // Keeps the base path through its last slash, or nothing when it has none:
                    // "/a/b" with "../c" becomes "/a/../c", then "/c".
                    t.path = removeDotSegments(b.path.left(b.path.lastIndexOf(QLatin1Char('/')) + 1) + r.path);
                }
                t.hasQuery = r.hasQuery;
                t.query = r.query;
            }
            t.hasAuthority = b.hasAuthority;
            t.authority = b.authority;
        }
        t.hasScheme = b.hasScheme;
        t.scheme = b.scheme;
    }
    // The base's fragment is never inherited.
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    t.scheme = t.scheme.toLower();
    // Keep the result reading as it was built: a path must not start with
    // "//" without an authority, nor with a colon in its first segment
    // without a scheme (only a relative base makes either).
    if (!t.hasAuthority && t.path.startsWith(QLatin1String("//")))
        t.path.prepend(QLatin1String("/."));
    // Base "d" with "./x:y" leaves the path "x:y", which would read back as scheme "x"; "./" in
    // front prevents that.
    if (!t.hasScheme && !t.hasAuthority) {
        const int colon = t.path.indexOf(QLatin1Char(':'));
        if (colon >= 0 && !t.path.leftRef(colon).contains(QLatin1Char('/')))
            t.path.prepend(QLatin1String("./"));
    }
    return t.toString();
}

} // namespace Rivora
