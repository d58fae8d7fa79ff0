"""Who looks like what: the survivors' colours and shapes, shared by the room
figures, the header face icons, the character sprites and the cut-ins."""
import json
import os

_here = os.path.dirname(os.path.abspath(__file__))
LAYOUT = json.load(open(os.path.join(_here, "layout.json")))

# Each survivor is recognisable by one main colour and one silhouette trait.
SURVIVORS = {
    # rin (the player): short dark hair, an oversized pink hoodie
    "rin": dict(main="red2", light="pink", dark="red1", hair=("black", "wood0", "wood1"),
                trait="short", skin=("skin1", "skin2", "skin3"), height=0.95, eyes="wood0", clothes="hoodie"),
    # moko: soft brown bob, round glasses, green cardigan
    "moko": dict(main="green1", light="green2", dark="green0", hair=("wood0", "wood2", "wood3"),
                 trait="bob", skin=("skin1", "skin2", "skin3"), height=0.9, eyes="green0", clothes="cardigan",
                 glasses=True),
    # taki: spiky navy hair, blue tank top, taped knuckles, sleepy eyes
    "taki": dict(main="blue1", light="blue2", dark="blue0", hair=("night", "blue0", "blue1"),
                 trait="spiky", skin=("skin0", "skin1", "skin2"), height=1.08, eyes="blue0", clothes="tank",
                 sleepy=True),
    # chio: long ginger ponytail, yellow shirt, a backpack
    "chio": dict(main="gold1", light="gold2", dark="gold0", hair=("wood1", "wood3", "wood4"),
                 trait="ponytail", skin=("skin1", "skin2", "skin3"), height=0.82, eyes="wood0", clothes="backpack"),
}
ORDER = ["rin", "moko", "taki", "chio"]
