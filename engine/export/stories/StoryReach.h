#pragma once
// Whether, and how, a story of a kind reaches an exporter's output: the one answer that the walk which
// writes the stories follows and that the count of the document's text for a code page reads, so a
// story counts for the code page exactly when its text is written.
//
//   asStory      played with its own begin and end requests: the main story, and each kind the exporter
//                takes (the exporter places it at its anchor itself)
//   atAnchor     its runs come in place of its anchor, in the run stream of the story around it: a table
//                always, a field, a note or a graphic between two marker lines when handled in place
//   withPicture  a graphic's text boxes alone, each right after the picture that names it
//   listed       after the main text, a numbered reference at its anchor when numbering is on
//   none         left out
//
// For a kind the exporter does not take, the preferences' handling of the kind decides (storyOptions,
// indexed by export kind): listed, in place (for the kinds that have an anchor to come at), or left out.
// A graphic left out still gives its text boxes, which are part of the body a reader sees; with the
// graphic in place they come as well.
#include <cstdint>

#include "engine/Preferences.h"

enum class StoryReach : std::uint8_t { none, asStory, atAnchor, withPicture, listed };

// A kind's handling as the preferences keep it; any other value leaves the kind out.
namespace storyhandling {
constexpr std::int16_t kInPlace = 2;
constexpr std::int16_t kListed = 3;
}  // namespace storyhandling

// Whether an exporter of that story mask takes the kind (export numbering): the table kind is bit 0,
// header to graphic (2 to 9) bit kind - 1.
bool takesStoryKind(std::uint16_t storyMask, std::int16_t exportKind);

// How a story of the kind (export numbering) reaches the output of an exporter of that story mask under
// those story options; none for a number that is no kind.
StoryReach storyReach(std::uint16_t storyMask, const std::int16_t (&storyOptions)[kStoryOptionCount],
                      std::int16_t exportKind);
