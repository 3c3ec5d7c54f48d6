#include "TestSupport.h"

ScopedDataRoot::ScopedDataRoot()
    : m_previous(qgetenv("BRIVO_DATA_ROOT"))
{
    qputenv("BRIVO_DATA_ROOT", m_dir.path().toLocal8Bit());
}

ScopedDataRoot::~ScopedDataRoot()
{
    qputenv("BRIVO_DATA_ROOT", m_previous);
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(BRIVO_TEST_DATA_DIR "/") + relative;
}
