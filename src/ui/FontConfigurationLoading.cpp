/*
 * Runs FcInit on a thread, joined because destroying it joinable would terminate.
 */
#include "ui/FontConfigurationLoading.h"

#include <fontconfig/fontconfig.h>

FontConfigurationLoading::FontConfigurationLoading()
    : m_reading([] { FcInit(); })
{
}

FontConfigurationLoading::~FontConfigurationLoading()
{
    m_reading.join();
}
