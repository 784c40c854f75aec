/*
 * Stores a bar position; a user move stores it, then raises OnMoved.
 */
#include "forms/splitter.hpp"

namespace kelvara::forms {

void Splitter::SetPosition(int position) {
    position_ = position;
    Touch();
}

void Splitter::UserMove(int position) {
    SetPosition(position);
    Raise(OnMoved);
}

} // namespace kelvara::forms
