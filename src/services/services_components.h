#pragma once
namespace sp {
void RegisterServicesComponents();  // the services' behaviours a scene file may name
}
