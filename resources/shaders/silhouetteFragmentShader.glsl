#version 120
// Outlines around covered areas of the mask (red: selected, green:
// highlighted). A pixel outside every area takes the colour of the
// strongest coverage within u_thickness texels, at most six.

uniform sampler2D u_maskTexture;
uniform vec2 u_texelSize;
uniform float u_thickness;
uniform vec4 u_highlightColor;
uniform vec4 u_selectColor;

varying vec2 v_texCoord;

void main()
{
    vec4 here = texture2D(u_maskTexture, v_texCoord);
    if (here.r > 0.5 || here.g > 0.5)
        discard;

    float radius2 = u_thickness * u_thickness;
    float red = 0.0;
    float green = 0.0;
    for (int y = -6; y <= 6; ++y) {
        for (int x = -6; x <= 6; ++x) {
            if (x == 0 && y == 0)
                continue;
            if (float(x * x + y * y) > radius2)
                continue;
            vec4 near = texture2D(u_maskTexture, v_texCoord + vec2(float(x), float(y)) * u_texelSize);
            red = max(red, near.r);
            green = max(green, near.g);
        }
    }
    if (red < 0.5 && green < 0.5)
        discard;
    gl_FragColor = vec4(green > 0.5 ? u_highlightColor.rgb : u_selectColor.rgb, 1.0);
}
