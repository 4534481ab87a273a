#version 150
// Vector glyph colouring of the GLSL 1.50 variant: thresholds, then
// preview, highlight, selection or constant colour, or the colormap with
// its missing-value colour.

uniform vec4 u_nanColor;
uniform vec4 u_highlightColor;
uniform vec4 u_selectColor;
uniform vec4 u_previewColor;
uniform vec4 u_constColor;
uniform vec3 u_colorMap;
uniform mat3 u_thresholdMatrix; // column k: (enable, low, high) of channel k
uniform float u_selected;
uniform float u_highlighted;
uniform float u_isPreview;

uniform sampler1D s_colormapTexture;

in float v_texCoord;
in float v_value;
in vec3 v_threshold;

out vec4 fragColor;

void main()
{
    for (int k = 0; k < 3; ++k) {
        vec3 channel = u_thresholdMatrix[k];
        if (channel.x != 0.0 && (v_threshold[k] < channel.y || v_threshold[k] > channel.z))
            discard;
    }

    bool preview = u_isPreview == 1.0;
    bool highlighted = u_highlighted == 1.0;
    bool selected = u_selected == 1.0;

    vec4 color;
    if (preview)
        color = u_previewColor;
    else if (highlighted)
        color = u_highlightColor;
    else if (selected)
        color = u_selectColor;
    else
        color = u_constColor;

    if (!preview && !highlighted && !selected && u_colorMap.x != 0.0) {
        if (v_value > -1e30 && v_value < 1e30)
            color = texture(s_colormapTexture, v_texCoord);
        else
            color = u_nanColor;
    }
    fragColor = color;
}
