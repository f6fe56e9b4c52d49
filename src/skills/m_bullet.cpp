/*
 * Two timed removals run side by side, and whichever falls due first wins.
 */
#include "skills/m_bullet.h"

#include "platform/physics/contact.h"

void M_bullet::OnEnable() { Destroy(gameObject, 10); }

void M_bullet::OnContact(const Contact& contact) {
  if (contact.tag == "Player") return;
  Log::Info("Bullet destroyed!");
  Destroy(gameObject, 1);
}
