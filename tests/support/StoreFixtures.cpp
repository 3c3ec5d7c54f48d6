#include "StoreFixtures.h"

#include "store/Persistence.h"

ScopedStore::ScopedStore(bool inMemory, const Clock *clock)
    : m_controller(std::make_unique<PersistenceController>(kTestAppGroup, inMemory))
    , m_installed(m_controller.get())
{
    if (clock)
        m_controller->setClock(*clock);
}

ScopedStore::~ScopedStore() = default;

ManagedObjectContext &ScopedStore::context()
{
    return m_controller->viewContext();
}
