#include "menu/unenable_image.h"

RUNCUBE_REGISTER_COMPONENT(UnenableImage);

void UnenableImage::Describe(Fields& f) { f.Method("Unenable", &UnenableImage::Unenable); }

void UnenableImage::Unenable() { gameObject->SetActive(false); }
