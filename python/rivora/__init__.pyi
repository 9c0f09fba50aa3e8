import datetime
import os
from typing import IO, Any, Dict, Iterable, Iterator, List, Optional, TypedDict, Union

Source = Union[bytes, bytearray, memoryview, str, "os.PathLike[str]", IO[bytes]]

class ParseError(ValueError):
    outcome: str
    line: int
    column: int
    reason: str
    def __init__(self, outcome: str, line: int, column: int, reason: str) -> None: ...

class Person(TypedDict):
    name: Optional[str]
    uri: Optional[str]
    email: Optional[str]

class Category(TypedDict):
    term: Optional[str]
    scheme: Optional[str]
    label: Optional[str]

class Image(TypedDict):
    url: Optional[str]
    title: Optional[str]
    link: Optional[str]
    description: Optional[str]
    width: int
    height: int

class Enclosure(TypedDict):
    url: Optional[str]
    title: Optional[str]
    type: Optional[str]
    length: int
    duration: int

class PodcastOwner(TypedDict):
    name: Optional[str]
    email: Optional[str]

class PodcastCategory(TypedDict):
    category: Optional[str]
    subcategory: Optional[str]

class PodcastFunding(TypedDict):
    url: Optional[str]
    text: Optional[str]

Podcast = TypedDict(
    "Podcast",
    {
        "author": Optional[str],
        "owner": Optional[PodcastOwner],
        "explicit": Optional[bool],
        "type": Optional[str],
        "categories": List[PodcastCategory],
        "image": Optional[str],
        "summary": Optional[str],
        "subtitle": Optional[str],
        "keywords": List[str],
        "newFeedUrl": Optional[str],
        "block": bool,
        "complete": bool,
        "guid": Optional[str],
        "locked": Optional[bool],
        "funding": List[PodcastFunding],
        "medium": Optional[str],
    },
)

class Transcript(TypedDict):
    url: Optional[str]
    type: Optional[str]
    language: Optional[str]
    rel: Optional[str]

class Chapters(TypedDict):
    url: Optional[str]
    type: Optional[str]

class Soundbite(TypedDict):
    start: Optional[float]
    duration: Optional[float]
    title: Optional[str]

class PodcastPerson(TypedDict):
    name: Optional[str]
    role: Optional[str]
    group: Optional[str]
    href: Optional[str]
    img: Optional[str]

class Episode(TypedDict):
    title: Optional[str]
    subtitle: Optional[str]
    summary: Optional[str]
    explicit: Optional[bool]
    duration: Optional[int]
    episode: Optional[int]
    season: Optional[int]
    episodeType: Optional[str]
    image: Optional[str]
    block: bool
    transcripts: List[Transcript]
    chapters: Optional[Chapters]
    soundbites: List[Soundbite]
    persons: List[PodcastPerson]

class Thumbnail(TypedDict):
    url: Optional[str]
    width: Optional[int]
    height: Optional[int]

class Media(TypedDict):
    url: Optional[str]
    type: Optional[str]
    medium: Optional[str]
    fileSize: Optional[int]
    duration: Optional[int]
    width: Optional[int]
    height: Optional[int]
    lang: Optional[str]
    isDefault: bool
    title: Optional[str]
    description: Optional[str]
    thumbnails: List[Thumbnail]
    player: Optional[str]

class Item(TypedDict):
    id: Optional[str]
    title: Optional[str]
    link: Optional[str]
    description: Optional[str]
    content: Optional[str]
    datePublished: Optional[datetime.datetime]
    dateUpdated: Optional[datetime.datetime]
    authors: List[Person]
    language: Optional[str]
    categories: List[Category]
    enclosures: List[Enclosure]
    commentsCount: int
    commentsLink: Optional[str]
    commentsFeed: Optional[str]
    commentPostUri: Optional[str]
    episode: Optional[Episode]
    media: List[Media]
    image: Optional[Image]

class Repair(TypedDict):
    kind: int
    description: str
    line: int
    column: int

class XmlError(TypedDict):
    reason: str
    line: int
    column: int

class Feed(TypedDict):
    format: str
    title: Optional[str]
    link: Optional[str]
    description: Optional[str]
    language: Optional[str]
    copyright: Optional[str]
    authors: List[Person]
    categories: List[Category]
    image: Optional[Image]
    icon: Optional[Image]
    items: List[Item]
    podcast: Optional[Podcast]
    repairs: List[Repair]
    parse_error: Optional[XmlError]

def parse(
    source: Source,
    *,
    url: Optional[str] = ...,
    recover: bool = ...,
    charset: Optional[str] = ...,
    sanitize: bool = ...,
    plain: bool = ...,
) -> Feed: ...
def sanitize_html(html: str, base_url: Optional[str] = ...) -> str: ...
def html_to_plain_text(html: str) -> str: ...

class FetchHttp(TypedDict):
    status: int
    etag: Optional[str]
    lastModified: Optional[str]
    maxAge: Optional[int]
    retryAfter: Union[int, str, None]

class FetchResult(TypedDict):
    source: str
    outcome: str
    error: Optional[str]
    discovered: Optional[str]
    feed: Optional[Dict[str, Any]]
    warnings: List[str]
    http: Optional[FetchHttp]
    nextFetch: Optional[str]
    movedTo: Optional[str]

def fetch(
    sources: Iterable[Union[str, os.PathLike[str]]],
    *,
    jobs: int = ...,
    per_host: int = ...,
    cache: Union[str, os.PathLike[str], None] = ...,
    new: bool = ...,
    due: bool = ...,
    timeout: float = ...,
) -> Iterator[FetchResult]: ...
