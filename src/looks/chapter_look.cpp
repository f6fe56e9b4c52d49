#include "looks/chapter_look.h"

void ChapterLook::Describe(Fields&) {}
