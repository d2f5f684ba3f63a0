/*
 * Checks the URL helpers on plain strings, with no network involved. Escape is the base that Build
 * relies on to keep query names and values from changing the structure of an address. Describe,
 * Refusal and Origin each parse an address and give back text: a short form without secrets, a
 * reason not to fetch it, and a key for its server. Bad input shows up in the return value, as
 * nullopt, a fixed text, a reason or an empty string.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/http/HttpUrl.h"

namespace engine {
namespace {

TEST(HttpUrlTest, EscapeLeavesOnlyUnreservedBytes) {
  EXPECT_EQ(HttpUrl::Escape("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(HttpUrl::Escape("a b&c=d#e+f/g?h%"), "a%20b%26c%3Dd%23e%2Bf%2Fg%3Fh%25");
  // Escaping works on UTF-8 bytes, not characters: the first character is two bytes and the second
  // three, which gives five escapes.
  EXPECT_EQ(HttpUrl::Escape("é日"), "%C3%A9%E6%97%A5");
  // The explicit length keeps the zero byte, where a plain literal would end before it.
  EXPECT_EQ(HttpUrl::Escape(std::string("\0\n", 2)), "%00%0A");
}

TEST(HttpUrlTest, BuildAppendsEscapedPartsAndKeepsBaseIntact) {
  struct Case {
    const char* name;
    std::string base;
    HttpUrl::QueryParts parts;
    // Holds nullopt where Build must reject the base, which it does even when there are no parts
    // to add.
    std::optional<std::string> expected;
  };
  // The joining character depends on the base: "?" when it has no query, "&" when it has one, and
  // nothing when it already ends in a separator, so "p?a=1&" does not become "p?a=1&&q=2". New
  // parts go in front of a fragment, since text after "#" is not part of the query.
  const Case cases[] = {
      {"plain", "https://h.example/p", {{"q", "a b"}}, "https://h.example/p?q=a%20b"},
      {"base query kept",
       "https://h.example/p?client=gtx",
       {{"sl", "auto"}, {"q", "x&tl=fr"}},
       "https://h.example/p?client=gtx&sl=auto&q=x%26tl%3Dfr"},
      {"fragment stays last",
       "https://h.example/p#top",
       {{"q", "#"}},
       "https://h.example/p?q=%23#top"},
      {"path cannot be climbed",
       "https://h.example/a",
       {{"q", "../../b"}},
       "https://h.example/a?q=..%2F..%2Fb"},
      {"names escaped too",
       "https://h.example/",
       {{"k=v&x", "1"}},
       "https://h.example/?k%3Dv%26x=1"},
      {"no parts", "https://h.example", {}, "https://h.example"},
      {"base ending in a separator",
       "https://h.example/p?a=1&",
       {{"q", "2"}},
       "https://h.example/p?a=1&q=2"},
      {"not an address", "h.example/p", {{"q", "1"}}, std::nullopt},
      {"space in base", "https://h.example/a b", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpUrl::Build(c.base, c.parts), c.expected) << c.name;
}

TEST(HttpUrlTest, DescribeNamesHostAndPathOnly) {
  // User, password, port, query and fragment are all dropped, so the result can be logged without
  // leaking the key.
  EXPECT_EQ(HttpUrl::Describe("https://user:pw@h.example:8443/a/b?key=SECRET#frag"),
            "h.example/a/b");
  EXPECT_EQ(HttpUrl::Describe("https://h.example"), "h.example/");
  // The input is not echoed when it cannot be parsed, as it may still carry a key.
  EXPECT_EQ(HttpUrl::Describe("nonsense?key=SECRET"), "(not a valid web address)");
}

TEST(HttpUrlTest, OnlyHttpsUnlessLoopbackHttpIsAllowed) {
  struct Case {
    const char* url;
    bool allowLoopbackHttp;
    bool allowed;
  };
  const Case cases[] = {
      {"https://h.example/a", false, true},
      {"HTTPS://h.example/a", false, true},
      {"http://h.example/a", false, false},
      {"http://h.example/a", true, false},
      {"http://127.0.0.1:8080/a", false, false},
      {"http://127.0.0.1:8080/a", true, true},
      {"http://localhost/a", true, true},
      {"http://LocalHost/a", true, true},
      {"http://[::1]:80/a", true, true},
      {"http://127.0.0.1.h.example/a", true, false},
      {"http://localhost@h.example/a", true, false},
      {"ftp://h.example/a", true, false},
      {"file:///etc/passwd", true, false},
      {"not an address", true, false},
  };
  for (const Case& c : cases) {
    // Refusal returns the reason as text, and an empty text means the address may be fetched.
    EXPECT_EQ(HttpUrl::Refusal(c.url, c.allowLoopbackHttp).empty(), c.allowed)
        << c.url << " allowLoopbackHttp=" << c.allowLoopbackHttp;
  }
}

TEST(HttpUrlTest, OriginTellsServersApart) {
  // The host is lowercased and the default port written out, so different spellings of one server
  // compare equal.
  EXPECT_EQ(HttpUrl::Origin("https://H.example/a?b"), "https://h.example:443");
  EXPECT_EQ(HttpUrl::Origin("http://127.0.0.1:9/a"), "http://127.0.0.1:9");
  // Hosts are compared as text, without looking names up, so these two count as different servers.
  EXPECT_NE(HttpUrl::Origin("http://127.0.0.1:9/a"), HttpUrl::Origin("http://localhost:9/a"));
  EXPECT_EQ(HttpUrl::Origin("nonsense"), "");
}

}  // namespace
}  // namespace engine
