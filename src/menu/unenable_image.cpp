/*
 * Deactivates the object it sits on when Unenable is called.
 */
#include "menu/unenable_image.h"

void UnenableImage::Describe(Fields& f) { f.Method("Unenable", &UnenableImage::Unenable); }

void UnenableImage::Unenable() { gameObject->SetActive(false); }
