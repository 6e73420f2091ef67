/*
 * Pins the hash of a constraints record built from 1 and 5.
 */
#include <gtest/gtest.h>
#include <Vesk/RUVO/Guilds/Data/GuildsRecords.hpp>
TEST(GuildsRecords, Compiles) { EXPECT_EQ(Vesk::RUVO::Guilds::Data::GuildsMinMaxConstraints(1, 5).GetHashCode(), 315610); }
