#ifndef RIVORA_TOOL_DISCOVER_H
#define RIVORA_TOOL_DISCOVER_H

struct Options;
struct Source;

// --discover: lists the feeds and icons the page at source advertises (a
// feed lists itself) on standard output, as text or with --json; with
// --probe, tries the common feed paths of the site when the page advertises
// none. Returns the exit status.
int runDiscover(const Options &options, const Source &source);

#endif
