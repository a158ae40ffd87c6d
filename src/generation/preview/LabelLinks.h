#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace veldra {

// A link of a label that the page shows as text, and why.
struct InertLink {
    enum class Reason { NotOpenable, NotValid };
    // Its address as the browser would read it, the stylesheet's "http://" taken off.
    QString address;
    Reason reason = Reason::NotOpenable;

    bool operator==(const InertLink&) const = default;
};

// A rendered SPL page whose links can only open what a label may open.
struct InertLinksPage {
    QString html;
    // The links made inert, in page order.
    QList<InertLink> madeInert;
};

// The address a link of a label opens (an href as the page holds it, character references
// and all), as the browser reads it. The SPL stylesheet writes an address without "http" in it
// behind "http://"; that prefix is taken off again where it stands before another scheme
// ("http://mailto:someone@example.org" is "mailto:someone@example.org"), which a host and its
// port ("http://example.org:8080") are not.
QString labelLinkAddress(const QString& href);

// Whether a link of a label may open `address` (as labelLinkAddress gives it): an http or
// https address the browser can go to, a mailto address, or a place in the page itself.
std::optional<InertLink::Reason> whyLabelLinkIsInert(const QString& address);

// The page with every link (a or area element) that may not open made inert: its href is
// removed, its text stays. A label's links come from others and would otherwise run script in
// the page (javascript:), open files (file:, or a relative address, which resolves to the
// disk), or, being no valid address, make the browser replace the page with a blank one. A
// link the stylesheet put behind "http://" gets its own address back. The stylesheet's own
// script links (its toggles) are kept. `html` is the HTML the SPL stylesheet writes:
// comments, script and style contents are passed over.
InertLinksPage withInertLabelLinks(const QString& html);

} // namespace veldra
